/*
 * Builds a small family of shop classes, describes them to the engine's type registry through
 * macros, and checks what the registry then answers. The fixtures are shaped for awkward cases:
 * classes registered ahead of their bases, an interface at an offset inside an object, gaps
 * between enum values, and renamed types. The tests share these registrations but create their own
 * objects, and reach them through `TypeOf` or a lookup by name. Fields and methods work on untyped
 * pointers, so a pointer is first moved with `Upcast` to the class that owns the member. Expected
 * values follow from the defaults and small formulas in the fixtures, so changing one of those
 * changes results further down.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/type.hpp"

namespace Shop {

// An attribute that carries data, so a test can tell which attribute it found by its text and not
// merely that one exists.
struct Tooltip : Engine::Attribute {
    std::string text;
    // Inside the initializer's parentheses `text` is the parameter, which hides the field of the
    // same name; the string is moved into the field.
    explicit Tooltip(std::string text) : text(std::move(text)) {}
};
// A marker without data: its presence is the whole message. Item carries it as a class and Crate's
// `stock` as a field.
struct Persistent : Engine::Attribute {};

// The values leave gaps so that position and value cannot be confused: Rare is entry 1 but has
// value 5, and 2 belongs to no entry.
enum class Grade { Common = 1, Rare = 5, Epic = 9 };

/// Something the shop can sell. Registered after the classes that derive from it, on purpose.
class Item : public Engine::Object {
public:
    // `Worth` and `Tax` compute from this default, so expected results such as 90 in the invoke
    // test depend on it.
    int price = 10;
    std::string title = "item";
    // Being pure virtual, this makes Item abstract, which is what lets the tests check that the
    // registry refuses to create one.
    virtual int Worth() const = 0;
    // Integer division drops the remainder: a price of 50 gives 5, and 9 gives 0.
    int Tax() const { return price / 10; }
};

// Stands apart from Engine::Object, so a class that has both gets a second base whose address
// differs from the object's own.
class IStackable {
public:
    virtual ~IStackable() = default;
    virtual int Stack(int count) = 0;
};

// A plain value without Engine::Object as a base; it is held by value in Crate's list and contains
// a nested value of its own.
struct Tag {
    std::string label;
    Engine::Vec3 offset;
};

// Gathers a field of each shape the tests handle: enum, list, map, optional, handle and a narrow
// integer. Its methods likewise take and return different types, so invoking them exercises the
// conversions.
class Crate : public Item, public IStackable {
public:
    Grade grade = Grade::Common;
    std::vector<Tag> tags;
    std::map<std::string, float> weights;
    std::optional<int> limit;
    Engine::Ref<Item> spare;
    uint8_t stock = 0;

    // Depends on the current grade: 10 * 1 = 10 for a fresh crate, and 10 * 9 = 90 once `Upgrade`
    // has run.
    int Worth() const override { return price * static_cast<int>(grade); }
    int Stack(int count) override { return count * 2 + stock; }
    // Takes a string, an enum, a bool and a real, and writes what arrived into one string. The
    // scale is multiplied by ten and truncated, so ("a", Rare, true, 1.5) gives "a:5!:15".
    std::string Describe(const std::string& prefix, Grade g, bool loud, double scale) const {
        return prefix + ":" + std::to_string(static_cast<int>(g)) + (loud ? "!" : "") + ":" +
               std::to_string(static_cast<int>(scale * 10));
    }
    // Returns its argument unchanged; the narrow parameter is the point, since it accepts -128 to
    // 127 and nothing beyond.
    int8_t Small(int8_t value) { return value; }
    // Assigns and returns in one step, so the object stays changed for whatever is called on it
    // next.
    Grade Upgrade() { return grade = Grade::Epic; }
    void Keep(Engine::Ref<Item> item) { spare = item; }
    std::optional<int> Limit() const { return limit; }
};

// An Item that is not stackable, which makes it the counterexample for interface checks and a
// valid target for a handle to an Item.
class Barrel : public Item {
public:
    float volume = 1.5f;
    int Worth() const override { return 3; }
};

// An Engine::Object outside the Item family, used where a real object must be refused because of
// its type.
class Coin : public Engine::Object {};

/// A crate of crates: two bases up to the item, its interface on the middle one. Registered before its base.
class Pallet : public Crate {};

}  // namespace Shop

// Names Crate as its base although Crate's own registration comes on the next line, so the link
// between them cannot rely on registration order.
ENGINE_TYPE(Shop::Pallet, Shop::Crate);
// The order in FIELDS is the order `AllFields` reports after the inherited fields. Both former
// names must keep finding this type, because the name tests look it up by each.
ENGINE_TYPE(Shop::Crate, Shop::Item, INTERFACES(Shop::IStackable), FORMER("Old.Box"), FORMER("Older.Box"),
            ATTRIBUTES(Shop::Tooltip("a wooden crate")), FIELDS(grade, tags, weights, limit, spare, stock),
            FIELD_ATTRIBUTES(stock, Shop::Persistent{}), METHODS(Worth, Stack, Describe, Small, Upgrade, Keep, Limit));
// NAME replaces the name that would come from the C++ class, and METHODS lists `Tax`, which Barrel
// inherits from Item.
ENGINE_TYPE(Shop::Barrel, Shop::Item, NAME("Shop.Goods.Barrel"), FIELDS(volume), METHODS(Tax));
ENGINE_TYPE(Shop::Item, Engine::Object, ATTRIBUTES(Shop::Persistent{}), FIELDS(price, title),
            FIELD_ATTRIBUTES(price, Shop::Tooltip("coins")));
// Has no base and is marked as an interface, so it can be asked about with `IsA` and `Derived` but
// not created.
ENGINE_TYPE(Shop::IStackable, Engine::NoBase, INTERFACE(), METHODS(Stack));
ENGINE_TYPE(Shop::Tag, Engine::NoBase, FIELDS(label, offset));
ENGINE_TYPE(Shop::Coin, Engine::Object);
ENGINE_ENUM(Shop::Grade, Common, Rare, Epic);

namespace {

using Engine::TypeKind;
using Engine::TypeOf;
using Engine::TypeRegistry;
using Engine::Variant;

// Compares addresses and not just names: a type has one description, whichever way it is looked
// up.
TEST(TypeNames, FullShortFormerAndBuiltinNames) {
    const auto& crate = TypeOf<Shop::Crate>();
    EXPECT_EQ(crate.FullName(), "Shop.Crate");
    EXPECT_EQ(crate.ShortName(), "Crate");
    EXPECT_EQ(TypeOf<Shop::Barrel>().FullName(), "Shop.Goods.Barrel");
    EXPECT_EQ(TypeRegistry::Find("Shop.Goods.Barrel"), &TypeOf<Shop::Barrel>());
    EXPECT_EQ(TypeRegistry::Find("Shop.Barrel"), nullptr) << "a renamed type answers only to its name";
    EXPECT_EQ(TypeRegistry::Find("Old.Box"), &crate);
    EXPECT_EQ(TypeRegistry::Find("Older.Box"), &crate);
    EXPECT_EQ(TypeRegistry::Find("Nowhere.Box"), nullptr);
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Shop::Crate))), &crate);

    // Container names are built from the element's registered name, as in List<Shop.Tag>. A map's
    // name gives its value type alone, so a map from string to float is Map<float>.
    const std::vector<std::pair<const Engine::TypeInfo*, std::string>> builtins = {
        {&TypeOf<bool>(), "bool"},
        {&TypeOf<int8_t>(), "int8"},
        {&TypeOf<uint16_t>(), "uint16"},
        {&TypeOf<int>(), "int"},
        {&TypeOf<uint64_t>(), "uint64"},
        {&TypeOf<float>(), "float"},
        {&TypeOf<double>(), "double"},
        {&TypeOf<std::string>(), "string"},
        {&TypeOf<std::vector<Shop::Tag>>(), "List<Shop.Tag>"},
        {&TypeOf<std::map<std::string, float>>(), "Map<float>"},
        {&TypeOf<std::optional<int>>(), "Optional<int>"},
        {&TypeOf<Engine::Ref<Shop::Item>>(), "Ref<Shop.Item>"},
        {&TypeOf<Engine::Vec3>(), "Engine.Vec3"},
        {&TypeOf<Shop::Grade>(), "Shop.Grade"},
    };
    for (const auto& [type, name] : builtins) {
        EXPECT_EQ(type->FullName(), name);
    }
    EXPECT_EQ(TypeRegistry::Find("float"), &TypeOf<float>());
    EXPECT_EQ(TypeOf<std::vector<Shop::Tag>>().Element().FullName(), "Shop.Tag");
}

TEST(TypeNames, AllIsSortedByFullName) {
    const auto all = TypeRegistry::All();
    // Without this an empty registry would skip the loop and pass.
    ASSERT_FALSE(all.empty());
    for (size_t i = 1; i < all.size(); ++i) {
        // The strict comparison also fails on two types with the same full name, not just on a
        // wrong order.
        EXPECT_LT(all[i - 1]->FullName(), all[i]->FullName());
    }
}

TEST(TypeHierarchy, IsAFollowsBasesAndTheirInterfacesUpwardOnly) {
    const auto& pallet = TypeOf<Shop::Pallet>();
    const auto& crate = TypeOf<Shop::Crate>();
    const auto& item = TypeOf<Shop::Item>();
    const auto& stackable = TypeOf<Shop::IStackable>();
    const auto& barrel = TypeOf<Shop::Barrel>();
    // Holds references, so the table points at the registered descriptions themselves.
    struct Case {
        const Engine::TypeInfo& type;
        const Engine::TypeInfo& other;
        bool isA;
    };
    // Covers a type against itself, steps up through one or more bases, an interface reached
    // through the base Crate, and the same pairs turned round, which must be false.
    const Case cases[] = {
        {pallet, pallet, true},  {pallet, crate, true},   {pallet, item, true},
        {pallet, stackable, true}, {pallet, TypeOf<Engine::Object>(), true}, {crate, pallet, false},
        {item, crate, false},    {item, stackable, false}, {barrel, crate, false},
        {stackable, item, false}, {TypeOf<Shop::Coin>(), item, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.IsA(c.other), c.isA) << c.type.FullName() << " is a " << c.other.FullName();
    }
}

TEST(TypeHierarchy, BasesInterfacesAndDerivedTypes) {
    const auto& item = TypeOf<Shop::Item>();
    const auto& crate = TypeOf<Shop::Crate>();
    const auto& stackable = TypeOf<Shop::IStackable>();
    EXPECT_EQ(crate.Base(), &item) << "the base registered after its derived class";
    EXPECT_EQ(item.Base(), &TypeOf<Engine::Object>());
    EXPECT_TRUE(crate.IsA(stackable));
    EXPECT_TRUE(crate.IsA<Engine::Object>());
    EXPECT_FALSE(TypeOf<Shop::Barrel>().IsA(stackable));
    EXPECT_TRUE(item.IsAbstract());
    EXPECT_TRUE(stackable.IsInterface());
    EXPECT_EQ(crate.Kind(), TypeKind::Class);
    EXPECT_EQ(TypeOf<Shop::Tag>().Kind(), TypeKind::Value);

    auto names = [](const std::vector<const Engine::TypeInfo*>& types) {
        std::vector<std::string> out;
        for (const auto* type : types) {
            out.push_back(type->FullName());
        }
        return out;
    };
    // Derived types include indirect ones such as Pallet, leave out the type asked about, and come
    // sorted by full name.
    EXPECT_EQ(names(TypeRegistry::Derived(item)),
              (std::vector<std::string>{"Shop.Crate", "Shop.Goods.Barrel", "Shop.Pallet"}));
    // With `true` the type itself joins the list at its sorted place, even though Item is
    // abstract.
    EXPECT_EQ(names(TypeRegistry::Derived(item, true)),
              (std::vector<std::string>{"Shop.Crate", "Shop.Goods.Barrel", "Shop.Item", "Shop.Pallet"}));
    EXPECT_EQ(names(TypeRegistry::Derived(stackable)), (std::vector<std::string>{"Shop.Crate", "Shop.Pallet"}));
}

TEST(TypeHierarchy, UpcastAdjustsForASecondBase) {
    Shop::Crate crate;
    crate.stock = 1;
    const auto& type = TypeOf<Shop::Crate>();
    // The result is untyped, so the compiler cannot adjust it later; `Upcast` must already return
    // the address of the IStackable part.
    void* asStackable = type.Upcast(&crate, TypeOf<Shop::IStackable>());
    EXPECT_EQ(asStackable, static_cast<Shop::IStackable*>(&crate));
    EXPECT_NE(asStackable, static_cast<void*>(&crate)) << "the fixture must put the interface at an offset";
    EXPECT_EQ(type.Upcast(&crate, TypeOf<Engine::Object>()), static_cast<Engine::Object*>(&crate));
    // Barrel is no base of Crate, so there is no address to give and the answer is null.
    EXPECT_EQ(type.Upcast(&crate, TypeOf<Shop::Barrel>()), nullptr);

    // A method found on the interface is called through a pointer of its own class.
    const auto* stack = type.FindMethod("Stack");
    ASSERT_NE(stack, nullptr);
    const Variant args[] = {int64_t{4}};
    // The arguments and result travel as int64_t: 4 * 2 + 1 = 9, where the 1 is the stock set
    // above. `Owner` tells which class the pointer has to be moved to.
    EXPECT_EQ(std::get<int64_t>(stack->Invoke(type.Upcast(&crate, stack->Owner()), args)), 9);
}

TEST(TypeMembers, FieldsOfBasesComeFirstAndCarryAttributes) {
    const auto& crate = TypeOf<Shop::Crate>();
    std::vector<std::string> names;
    for (const auto* field : crate.AllFields()) {
        names.push_back(std::string(field->Name()));
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"price", "title", "grade", "tags", "weights", "limit", "spare", "stock"}));
    const auto* price = crate.FindField("price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(&price->Owner(), &TypeOf<Shop::Item>());
    ASSERT_NE(price->FindAttribute<Shop::Tooltip>(), nullptr);
    EXPECT_EQ(price->FindAttribute<Shop::Tooltip>()->text, "coins");
    EXPECT_NE(crate.FindField("stock")->FindAttribute<Shop::Persistent>(), nullptr);
    EXPECT_EQ(crate.FindField("nothing"), nullptr);

    Shop::Crate object;
    // `price` was found through Crate but belongs to Item, so the object's address is moved to its
    // Item part before the field's address is taken.
    auto* address = price->Address(crate.Upcast(&object, price->Owner()));
    EXPECT_EQ(address, &object.price);

    EXPECT_EQ(crate.FindAttribute<Shop::Tooltip>()->text, "a wooden crate");
    EXPECT_NE(crate.FindAttribute<Shop::Persistent>(), nullptr) << "inherited from Item";
    // Passing `false` keeps the search to Crate itself, which has no such attribute of its own.
    EXPECT_EQ(crate.FindAttribute<Shop::Persistent>(false), nullptr);
}

TEST(TypeMembers, EnumNamesAndValues) {
    const auto& grade = TypeOf<Shop::Grade>();
    EXPECT_EQ(grade.Kind(), TypeKind::Enum);
    ASSERT_EQ(grade.EnumEntries().size(), 3u);
    EXPECT_EQ(grade.EnumEntries()[1].name, "Rare");
    EXPECT_EQ(grade.FindEnum("Epic")->value, 9);
    // The int64_t selects the lookup by value; a string selects the lookup by name, which is
    // case-sensitive, as the next check shows.
    EXPECT_EQ(grade.FindEnum(int64_t{5})->name, "Rare");
    EXPECT_EQ(grade.FindEnum("epic"), nullptr);
    EXPECT_EQ(grade.FindEnum(int64_t{2}), nullptr);
    Shop::Grade value = Shop::Grade::Common;
    grade.SetEnumValue(&value, 9);
    EXPECT_EQ(value, Shop::Grade::Epic);
}

TEST(TypeMethods, InvokeConvertsArguments) {
    Shop::Crate crate;
    Shop::Barrel barrel;
    const auto& type = TypeOf<Shop::Crate>();
    struct Case {
        const char* method;
        std::vector<Variant> args;
        Variant expected;
    };
    // The cases share one crate and run in order: `Upgrade` has to come before `Worth`, since 90
    // is 10 * 9 with the Epic grade. An enum is accepted by name, by number or by a number in
    // text, and is returned as its name. A void method and an empty optional both yield an empty
    // Variant.
    const std::vector<Case> cases = {
        {"Describe", {std::string("a"), std::string("Rare"), true, 1.5}, std::string("a:5!:15")},
        {"Describe", {std::string("b"), int64_t{9}, std::string("false"), int64_t{2}}, std::string("b:9:20")},
        {"Describe", {std::string("c"), std::string("1"), int64_t{1}, std::string("0.5")}, std::string("c:1!:5")},
        {"Small", {std::string("-128")}, int64_t{-128}},
        {"Small", {127.0}, int64_t{127}},
        {"Upgrade", {}, std::string("Epic")},
        {"Worth", {}, int64_t{90}},
        {"Keep", {Engine::Ref<Engine::Object>(&barrel)}, Variant{}},
        {"Limit", {}, Variant{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const auto* method = type.FindMethod(c.method);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->Invoke(type.Upcast(&crate, method->Owner()), c.args), c.expected);
    }
    // `Keep` returns nothing, so its effect is checked here: the handle to an Object was converted
    // to a handle to an Item and stored.
    EXPECT_EQ(crate.spare.Get(), &barrel);

    // A class may list a method that its base declares.
    barrel.price = 50;
    const auto* tax = TypeOf<Shop::Barrel>().FindMethod("Tax");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(tax->Invoke(&barrel, {}), Variant(int64_t{5}));
}

TEST(TypeMethods, InvokeRefusesWhatItCannotConvert) {
    Shop::Crate crate;
    Shop::Coin coin;
    const auto& type = TypeOf<Shop::Crate>();
    struct Case {
        const char* method;
        std::vector<Variant> args;
        const char* message;
    };
    // Each message is a fragment of the full error. 128 is one past what int8 holds, 1.5 is
    // refused where 127.0 was accepted, 2 falls in a gap of the enum, and the coin is an object
    // but not an Item.
    const std::vector<Case> cases = {
        {"Small", {}, "wrong number of arguments"},
        {"Small", {int64_t{1}, int64_t{2}}, "wrong number of arguments"},
        {"Small", {int64_t{128}}, "cannot convert 128 to int8: out of range"},
        {"Small", {std::string("12a")}, "cannot convert \"12a\" to int8: not a whole number"},
        {"Small", {1.5}, "not a whole number"},
        {"Describe", {std::string("a"), std::string("Legendary"), true, 1.0}, "to Shop.Grade: no such value"},
        {"Describe", {std::string("a"), int64_t{2}, true, 1.0}, "cannot convert 2 to Shop.Grade"},
        {"Describe", {std::string("a"), int64_t{1}, std::string("yes"), 1.0}, "cannot convert \"yes\" to bool"},
        {"Describe", {std::string("a"), int64_t{1}, true, std::string("fast")}, "to double: not a number"},
        {"Keep", {Engine::Ref<Engine::Object>(&coin)}, "to Ref<Shop.Item>: the object is of another type"},
        {"Keep", {int64_t{3}}, "cannot convert 3 to Ref<Shop.Item>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto* method = type.FindMethod(c.method);
        ASSERT_NE(method, nullptr);
        // Caught by hand so that the text can be checked as well as the type. Reaching the line
        // after the call means nothing was thrown.
        try {
            method->Invoke(type.Upcast(&crate, method->Owner()), c.args);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Asks for objects by name together with a base they must have; a request that cannot be met gives
// null, not an exception.
TEST(TypeCreation, CreatesOnlyConcreteTypesOfTheExpectedBase) {
    const auto& item = TypeOf<Shop::Item>();
    auto crate = TypeRegistry::Create("Shop.Crate", item);
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(dynamic_cast<Shop::Crate*>(crate.get()), nullptr);
    EXPECT_EQ(&crate->Type(), &TypeOf<Shop::Crate>());
    EXPECT_NE(TypeRegistry::Create("Old.Box", item), nullptr) << "by a former name";

    EXPECT_EQ(TypeRegistry::Create("Shop.Coin", item), nullptr) << "an object outside the expected base";
    EXPECT_EQ(TypeRegistry::Create("Shop.Item", item), nullptr) << "abstract";
    // The expected base is the interface itself, so the base check cannot be the reason for the
    // refusal; its kind is. The Tag case below works the same way.
    EXPECT_EQ(TypeRegistry::Create("Shop.IStackable", TypeOf<Shop::IStackable>()), nullptr) << "an interface";
    EXPECT_EQ(TypeRegistry::Create("Shop.Tag", TypeOf<Shop::Tag>()), nullptr) << "a value is no object";
    EXPECT_EQ(TypeRegistry::Create("Shop.Nothing", item), nullptr);
    // The same name that failed above succeeds with a wider base, which shows that the earlier
    // null came from the base and not from Coin.
    EXPECT_NE(TypeRegistry::Create("Shop.Coin", TypeOf<Engine::Object>()), nullptr);
}

TEST(TypeCopy, CopiesFieldsDeeplyAndSharesHandles) {
    Shop::Barrel spare;
    Shop::Crate original;
    original.SetName("original");
    original.price = 40;
    original.title = "big";
    original.grade = Shop::Grade::Rare;
    // Two entries, one with a nested offset, so that the copy has to reach inside the elements.
    original.tags = {{"fragile", {1, 2, 3}}, {"heavy", {}}};
    original.weights = {{"lid", 0.5f}};
    original.limit = 7;
    original.spare = &spare;
    original.stock = 3;

    Shop::Crate copy;
    TypeOf<Shop::Crate>().CopyFields(&original, &copy);
    EXPECT_EQ(copy.price, 40);
    EXPECT_EQ(copy.title, "big");
    EXPECT_EQ(copy.grade, Shop::Grade::Rare);
    ASSERT_EQ(copy.tags.size(), 2u);
    EXPECT_EQ(copy.tags[0].offset, Engine::Vec3(1, 2, 3));
    // `at` throws for a missing key, where the index operator would quietly insert a zero.
    EXPECT_EQ(copy.weights.at("lid"), 0.5f);
    EXPECT_EQ(copy.limit, 7);
    EXPECT_EQ(copy.spare.Get(), &spare);
    EXPECT_EQ(copy.stock, 3);
    EXPECT_EQ(copy.Name(), "") << "only authored fields are copied";

    // Changing the original after the copy shows that the list and map have their own storage,
    // while the handle above still points at the same barrel.
    original.tags[0].label = "changed";
    original.weights["lid"] = 2;
    EXPECT_EQ(copy.tags[0].label, "fragile");
    EXPECT_EQ(copy.weights.at("lid"), 0.5f);
}

TEST(TypeAccessors, ContainersThroughTheirDescriptions) {
    Shop::Crate crate;
    const auto& tags = TypeOf<std::vector<Shop::Tag>>();
    tags.ListResize(&crate.tags, 2);
    // `ListAt` returns an untyped address, so the caller has to cast it to the element type that
    // the list's description names.
    static_cast<Shop::Tag*>(tags.ListAt(&crate.tags, 1))->label = "second";
    EXPECT_EQ(tags.ListSize(&crate.tags), 2u);
    EXPECT_EQ(crate.tags[1].label, "second");

    const auto& weights = TypeOf<std::map<std::string, float>>();
    // The map starts empty, so `MapAt` has to add the entry before its value can be set. The keys
    // go in as b, then a, and come back in the map's own sorted order.
    weights.Element().SetReal(weights.MapAt(&crate.weights, "b"), 2.5);
    weights.Element().SetReal(weights.MapAt(&crate.weights, "a"), 1.0);
    EXPECT_EQ(weights.MapKeys(&crate.weights), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(crate.weights["b"], 2.5f);

    const auto& limit = TypeOf<std::optional<int>>();
    EXPECT_FALSE(limit.OptionalHasValue(&crate.limit));
    // On an empty optional this creates the value and returns its address, through which the
    // element's description writes 12.
    limit.Element().SetInteger(limit.OptionalEmplace(&crate.limit), 12);
    limit.OptionalEmplace(&crate.limit);
    EXPECT_EQ(crate.limit, 12) << "reaching a held value keeps it";
    limit.OptionalReset(&crate.limit);
    EXPECT_FALSE(crate.limit.has_value());

    Shop::Coin coin;
    Shop::Barrel barrel;
    const auto& spare = TypeOf<Engine::Ref<Shop::Item>>();
    // The handle holds Items, so setting a coin reports false; the barrel that follows is accepted
    // and can be read back.
    EXPECT_FALSE(spare.RefSet(&crate.spare, &coin));
    EXPECT_TRUE(spare.RefSet(&crate.spare, &barrel));
    EXPECT_EQ(spare.RefGet(&crate.spare), &barrel);
}

}  // namespace
