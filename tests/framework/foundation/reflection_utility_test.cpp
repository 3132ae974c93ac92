// Types by stored names (current, former, generic and array forms), derived-type queries and container helpers.

#include "framework/foundation/reflection_utility.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/core/exceptions.hpp"

namespace Game::Renamed {

// Declares a small family of reflected types, some with former names, and uses them to check how
// stored type names are turned back into type descriptions. The ENGINE_TYPE lines register names,
// bases, fields and former names, and the tests then look these up through ReflectionUtility.
// Descriptions are compared by address, as each type has one. Former names added while a test runs
// go into the same lookup as the registered ones. The last test compares the name stripping with a
// fixed table and then with a regular expression on generated names.
struct Config : Engine::Object {
    int level = 0;
};
// Has a base with a field of its own, so it serves both the derived-type queries and the order in
// which inherited fields are listed.
struct SpecialConfig : Config {
    float bonus = 0;
};
struct Item : Engine::Object {};
template <class T>
struct Box : Engine::Object {};
struct Pool : Engine::Object {};
struct CoinPool : Pool {};
// The pure virtual function keeps this type abstract, which lets the queries show the difference
// between including and leaving out abstract types.
struct AbstractPool : Pool {
    virtual void Fill() = 0;
};
// Has no engine base class and is registered with NoBase, so it can have a default value where an
// Engine::Object type gives null.
struct Point {
    int x = 0;
    float y = 0;
};

}  // namespace Game::Renamed

using Vantorel::FormerlyKnownAsAttribute;
// The former name includes its module part, and lookups compare it as a whole: "Old.Config" alone
// does not match.
ENGINE_TYPE(Game::Renamed::Config, Engine::Object, FIELDS(level),
            ATTRIBUTES(FormerlyKnownAsAttribute("Old.Config, Game")));
ENGINE_TYPE(Game::Renamed::SpecialConfig, Game::Renamed::Config, FIELDS(bonus));
ENGINE_TYPE(Game::Renamed::Item, Engine::Object, ATTRIBUTES(FormerlyKnownAsAttribute("Old.Item, Game")));
// A template is registered one instantiation at a time. Its name uses angle brackets, while stored
// names write the argument as `1[[...]], so the lookup has to translate between the two forms.
ENGINE_TYPE(Game::Renamed::Box<Game::Renamed::Item>, Engine::Object, NAME("Game.Renamed.Box<Game.Renamed.Item>"),
            ATTRIBUTES(FormerlyKnownAsAttribute("Old.Box, Game")));
ENGINE_TYPE(Game::Renamed::Pool, Engine::Object);
ENGINE_TYPE(Game::Renamed::CoinPool, Game::Renamed::Pool);
ENGINE_TYPE(Game::Renamed::AbstractPool, Game::Renamed::Pool);
ENGINE_TYPE(Game::Renamed::Point, Engine::NoBase, FIELDS(x, y));

namespace Vantorel::Utility {
namespace {

using namespace Game::Renamed;
using Engine::TypeOf;

// Returns null for a name that matches nothing; malformed names throw instead.
const Engine::TypeInfo* Resolve(const std::string& name) {
    return ReflectionUtility::GetTypeIncludingFormerNames(name);
}

TEST(ReflectionUtility, ResolvesStoredNames) {
    // The list type of an array only exists once something used it.
    const auto& items = TypeOf<std::vector<Item>>();
    const struct {
        std::string stored;
        const Engine::TypeInfo* expected;
    } cases[] = {
        {"", nullptr},
        {"Game.Renamed.Config", &TypeOf<Config>()},
        {"Game.Renamed.Config, Game", &TypeOf<Config>()},
        {"Game.Renamed.Config, Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null", &TypeOf<Config>()},
        {"Old.Config, Game", &TypeOf<Config>()},
        // The key carries the module part exactly when the stored name has one.
        {"Old.Config", nullptr},
        {"Old.Config, Elsewhere", nullptr},
        // A former name is the class's own: the derived class is not found under it.
        {"Game.Renamed.SpecialConfig, Game", &TypeOf<SpecialConfig>()},
        {"Game.Renamed.Box`1[[Game.Renamed.Item, Game]], Game", &TypeOf<Box<Item>>()},
        // Both the definition and its argument were renamed.
        {"Old.Box`1[[Old.Item, Game]], Game", &TypeOf<Box<Item>>()},
        {"Game.Renamed.Box`1[[Old.Item, Game]], Game", &TypeOf<Box<Item>>()},
        {"Old.Item[], Game", &items},
        {"Game.Renamed.Item[], Game", &items},
        {"Unknown.Type, Game", nullptr},
    };
    // The stored name is printed with a failure, because the addresses alone would not tell which
    // row went wrong.
    for (const auto& entry : cases) {
        EXPECT_EQ(Resolve(entry.stored), entry.expected) << entry.stored;
    }
    // A malformed generic name is a load error, not a miss.
    EXPECT_THROW(Resolve("Game.Renamed.Box`1[Game.Renamed.Item], Game"), TypeLoadException);
    // Creating by a former name gives an object of the current type.
    EXPECT_EQ(&ReflectionUtility::CreateInstance(std::string_view("Old.Config, Game"))->Type(), &TypeOf<Config>());
}

TEST(ReflectionUtility, GenericNameWithoutModuleIsReported) {
    // Before the framework starts, errors are only reported; afterwards they are thrown.
    Exceptions::Initialize(nullptr);
    try {
        // The module inside the inner brackets belongs to the argument; nothing follows the
        // closing brackets, so the generic type itself has none.
        Resolve("Old.Box`1[[Old.Item, Game]]");
        // Reached only if nothing was thrown. A catch block is used so that the exact message can
        // be compared as well.
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid type name exception for type 'Old.Box`1[[Old.Item, Game]]'. Generic types names are "
                     "required to have assembly name specified");
    }
    // Back to the state before the framework starts, so that later lookups do not run with
    // throwing errors.
    Exceptions::Deinitialize();
    // An unknown argument of a renamed definition resolves to nothing.
    EXPECT_EQ(Resolve("Old.Box`1[[Old.Missing, Game]], Game"), nullptr);
}

TEST(ReflectionUtility, FormerNamesAddedLater) {
    const Engine::TypeInfo* type = nullptr;
    EXPECT_FALSE(ReflectionUtility::TryGetType("Older.Point", type));
    // The name announces two arguments but lists one. TryGetType answers false here and does not
    // throw.
    EXPECT_FALSE(ReflectionUtility::TryGetType("Game.Renamed.Box`2[[Game.Renamed.Item, Game]]", type));
    // From here on the name resolves like one given by an attribute, and it stays claimed for the
    // checks further down.
    ReflectionUtility::AddFormerTypeName(TypeOf<Point>(), "Older.Point, Game");
    EXPECT_EQ(Resolve("Older.Point, Game"), &TypeOf<Point>());
    // This form renames the generic definition, so no argument count is given. The lookup below
    // then combines the new definition name with the former name of its argument.
    ReflectionUtility::AddFormerTypeName("Game.Renamed.Box, Game", "Ancient.Box, Game");
    EXPECT_EQ(Resolve("Ancient.Box`1[[Old.Item, Game]], Game"), &TypeOf<Box<Item>>());
    // Another type may not take a name that one already claims; the same one may.
    EXPECT_THROW(ReflectionUtility::AddFormerTypeName(TypeOf<Item>(), "Older.Point, Game"), std::logic_error);
    EXPECT_NO_THROW(ReflectionUtility::AddFormerTypeName(TypeOf<Point>(), "Older.Point, Game"));
    EXPECT_TRUE(ReflectionUtility::TryGetType("Game.Renamed.Point", type));
    EXPECT_EQ(type, &TypeOf<Point>());
}

TEST(ReflectionUtility, InheritingTypes) {
    using List = std::vector<const Engine::TypeInfo*>;
    const auto& pool = TypeOf<Pool>();
    // By default the abstract type and the queried type itself are left out.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(pool), (List{&TypeOf<CoinPool>()}));
    // With abstract types included, AbstractPool comes before CoinPool.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(pool, true), (List{&TypeOf<AbstractPool>(), &TypeOf<CoinPool>()}));
    // The last flag adds the queried type itself, after the types derived from it.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(pool, false, false, {}, true), (List{&TypeOf<CoinPool>(), &pool}));
    // AbstractPool would be included by the flag, but the list of excluded types takes it out
    // again.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(pool, true, false, {&TypeOf<AbstractPool>()}),
              (List{&TypeOf<CoinPool>()}));
    // A string in this place limits the result by origin: "Game" keeps SpecialConfig and
    // "Vantorel" leaves nothing.
    EXPECT_EQ(ReflectionUtility::GetInheritingTypes(TypeOf<Config>(), false, false, "Game"),
              (List{&TypeOf<SpecialConfig>()}));
    EXPECT_TRUE(ReflectionUtility::GetInheritingTypes(TypeOf<Config>(), false, false, "Vantorel").empty());
}

TEST(ReflectionUtility, ContainersDefaultsAndFields) {
    const auto& list = TypeOf<std::vector<int>>();
    const auto& map = TypeOf<std::map<std::string, Point>>();
    EXPECT_TRUE(ReflectionUtility::IsListOrArray(list));
    EXPECT_FALSE(ReflectionUtility::IsListOrArray(map));
    EXPECT_EQ(&ReflectionUtility::GetArrayTypeElementType(list), &TypeOf<int>());
    EXPECT_TRUE(ReflectionUtility::IsDictionary(map));
    // For a dictionary the value type is reported, here Point and not the string key.
    EXPECT_EQ(&ReflectionUtility::GetDictionaryValueFieldInfo(map).FieldType(), &TypeOf<Point>());
    try {
        ReflectionUtility::GetArrayTypeElementType(map);
        FAIL();
    } catch (const std::invalid_argument& error) {
        // The text is compared letter by letter, so any change of wording in the utility must be
        // made here too.
        EXPECT_STREQ(error.what(), "Give type is not an array type");
    }
    try {
        ReflectionUtility::GetDictionaryValueFieldInfo(list);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Give type is not an dictionary type");
    }

    // A missing type, an engine object, a string and a list all have null as their default. The
    // cast on the first element gives the braced list a single element type, which a bare nullptr
    // would prevent.
    for (const auto* nothing :
         {static_cast<const Engine::TypeInfo*>(nullptr), &TypeOf<Config>(), &TypeOf<std::string>(), &list}) {
        EXPECT_EQ(ReflectionUtility::GetDefaultValue(nothing), nullptr);
    }
    // The result is an untyped pointer, so the cast must name exactly the type that was asked for.
    EXPECT_EQ(*static_cast<int64_t*>(ReflectionUtility::GetDefaultValue(&TypeOf<int64_t>()).get()), 0);
    EXPECT_EQ(*static_cast<double*>(ReflectionUtility::GetDefaultValue(&TypeOf<double>()).get()), 0.0);
    // Held in a variable because the value it owns is read in the next statement.
    const auto point = ReflectionUtility::GetDefaultValue(&TypeOf<Point>());
    EXPECT_EQ(static_cast<Point*>(point.get())->x, 0);

    std::vector<std::string> names;
    for (const auto* field : ReflectionUtility::GetAllFieldsForType(&TypeOf<SpecialConfig>())) {
        names.emplace_back(field->Name());
    }
    // The fields of the type itself come first, followed by those of its base.
    EXPECT_EQ(names, (std::vector<std::string>{"bonus", "level"}));
    EXPECT_TRUE(ReflectionUtility::GetAllFieldsForType(nullptr).empty());
}

TEST(ReflectionUtility, StrippingTakesOutTheVersionCultureAndKeyPartsAsThePatternDoes) {
    using namespace std::literals;
    // The pairs are string views, and the entries with an embedded NUL carry the sv suffix;
    // without it their length would end at the NUL.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Game.Config, Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "Game.Config, Game"},
        {"Game.Box`1[[Game.Item, Game, Version=1.2.3.4, Culture=neutral, PublicKeyToken=abc123]], Game",
         "Game.Box`1[[Game.Item, Game]], Game"},
        {"A, Version=12.345.6.7890", "A"},
        {"A, Version=1x2y3z4", "A"},          // the dots stand for any character
        {"A, Version=1234567", "A"},          // and may be digits themselves
        {"A, Version=123456", "A, Version=123456"},
        {"A, Version=1.2.3.", "A, Version=1.2.3."},
        {"A, Version=1.2.3.4.5", "A.5"},
        {"A, Version=1\n2.3.4", "A, Version=1\n2.3.4"},  // but not a line break
        {"A, Version=1.2\r3.4", "A, Version=1.2\r3.4"},
        {"A, Version=1.2.3.4, Version=5.6.7.8", "A"},
        {"A, Culture=", "A"},
        {"A, Culture=en-US", "A-US"},
        {"A,Culture=neutral", "A,Culture=neutral"},
        {"A, culture=neutral", "A, culture=neutral"},
        {"A, PublicKeyToken", "A, PublicKeyToken"},
        {"A, , Culture=x", "A, "},
        {"A,, Culture=x", "A,"},
        {", Culture=x", ""},
        {"A, Version=1\0" "2.3.4"sv, "A"},               // a NUL is any character too
        {"A, Version=1.2.3.4\n5", "A\n5"},
        {"A, Version=1.2.3.4Culture=x", "ACulture=x"},
        {"A, Culture=neutral\0, Culture=x"sv, "A\0"sv},
        {"A, Culture=n\xC3\xA9", "A\xC3\xA9"},         // word characters are ASCII
        {"A, Version=\xD9\xA1.2.3.4", "A, Version=\xD9\xA1.2.3.4"},  // and so are digits
        {"", ""},
    };
    // A version needs four digit runs with one character between each, so at least seven
    // characters: 1234567 is removed and 123456 stays. Of 1.2.3.4.5 only the first four numbers
    // match, which leaves ".5". A culture ends at the first character that is no word character,
    // so en-US leaves "-US".
    for (const auto& [name, stripped] : cases) {
        EXPECT_EQ(ReflectionUtility::StripAssemblyFullyQualifiedTypeName(name), stripped) << name;
    }
    // Random names of the characters the pattern cares about, against the pattern itself.
    const std::regex parts(R"(, ((Culture|PublicKeyToken)=\w*)|(, Version=\d+.\d+.\d+.\d+))");
    const std::string_view pieces[] = {", ", "Version=", "Culture=", "PublicKeyToken=", "1", "23", ".", "a", "\n", "\r", ","};
    // A fixed start value makes each run build the same names, so a failure can be repeated.
    uint32_t state = 54321;
    for (int i = 0; i < 20000; ++i) {
        std::string name;
        // Between 0 and 11 pieces; the first name has 54321 % 12 = 9. The length is read once,
        // before the state changes below.
        for (int length = static_cast<int>(state % 12); length > 0; --length) {
            state = state * 1664525u + 1013904223u;
            // Uses the upper bits, because the lowest bits of such a generator repeat after very
            // few steps.
            name += pieces[(state >> 16) % std::size(pieces)];
        }
        // One more step outside the inner loop. Without it a length of 0 would leave the state
        // unchanged, and every later name would be empty too.
        state = state * 1664525u + 1013904223u;
        // Stops at the first difference, so one fault does not print thousands of failures.
        ASSERT_EQ(ReflectionUtility::StripAssemblyFullyQualifiedTypeName(name), std::regex_replace(name, parts, ""))
            << name;
    }
}

}  // namespace
}  // namespace Vantorel::Utility
