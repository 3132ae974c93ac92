/*
 * Checks what the type registry reports for colours, keyframes, curves and gradients: their kinds,
 * field names and enum names, and that CopyFields carries a value across. Field lists are compared
 * as ordered vectors, so reordering a registration fails as surely as renaming a field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/gradient.hpp"
#include "engine/core/type.hpp"

namespace Engine {
namespace {

std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo* field : type.AllFields()) {
        names.emplace_back(field->Name());
    }
    return names;
}

// Scene files and the serializer read colours, curves and gradients through the registry.
TEST(Registration, ValueTypesListTheirFields) {
    EXPECT_EQ(TypeOf<Color>().Kind(), TypeKind::Value);
    EXPECT_EQ(FieldNames(TypeOf<Color>()), (std::vector<std::string>{"r", "g", "b", "a"}));
    EXPECT_EQ(FieldNames(TypeOf<Keyframe>()), (std::vector<std::string>{"time", "value", "inTangent", "outTangent"}));
    EXPECT_EQ(TypeOf<Curve>().FindField("keys")->Type().Kind(), TypeKind::List);
    EXPECT_EQ(FieldNames(TypeOf<Gradient>()), (std::vector<std::string>{"colorKeys", "alphaKeys", "mode"}));
    EXPECT_NE(TypeOf<GradientMode>().FindEnum("Fixed"), nullptr);

    // Four different values, so a skipped or swapped channel shows up in the comparison.
    Color source(0.1f, 0.2f, 0.3f, 0.4f);
    Color target;
    TypeOf<Color>().CopyFields(&source, &target);
    EXPECT_EQ(target, source);
}

}  // namespace
}  // namespace Engine
