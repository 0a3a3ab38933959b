// Run-time types across the boundary: typeid of an object the .dll made, with the
// decorated names the loader compares; type_info objects of the two modules are
// equal; dynamic_cast down and across to classes both modules see, of a class only
// the .dll has; a failed reference cast throws std::bad_cast from vcruntime140.dll.
#include "msvc-runtime/tests/AcrossDll.h"
#include "msvc-runtime/tests/Check.h"

#include <typeindex>

using Sandbox::Plugins::Labelled;
using Sandbox::Plugins::Settings;
using Sandbox::Plugins::Tool;

int main() {
    std::unique_ptr<Tool> hammer = makeHammer();
    CHECK_EQ(std::string(hammer->name()), "hammer");

    const Tool& object = *hammer;
    CHECK_EQ(std::string(typeid(object).raw_name()), ".?AVHammer@Workshop@@");
    CHECK_EQ(std::string(typeid(object).name()), "class Workshop::Hammer");
    CHECK_EQ(std::string(typeid(Tool).raw_name()), ".?AVTool@Plugins@Sandbox@@");
    CHECK_EQ(std::string(typeid(Settings).raw_name()), ".?AUSettings@Plugins@Sandbox@@");
    CHECK_EQ(std::string(typeid(Tool).name()), "class Sandbox::Plugins::Tool");

    CHECK(toolTypeInDll() == typeid(Tool));
    CHECK(&toolTypeInDll() != &typeid(Tool)); // two modules, two records, one type
    CHECK(std::type_index(toolTypeInDll()) == std::type_index(typeid(Tool)));
    CHECK_EQ(toolTypeInDll().hash_code(), typeid(Tool).hash_code());
    CHECK(toolTypeInDll() != typeid(Labelled));

    // Across: from one base to the other, through a class the .exe never saw.
    Labelled* labelled = dynamic_cast<Labelled*>(hammer.get());
    CHECK(labelled != nullptr);
    if (labelled) {
        CHECK_EQ(labelled->label(), "heavy");
        CHECK(dynamic_cast<Tool*>(labelled) == hammer.get());
    }
    CHECK(dllSeesLabelled(hammer.get()));
    CHECK(dynamic_cast<Settings*>(hammer.get()) == nullptr);

    bool threwBadCast = false;
    try {
        (void)dynamic_cast<Settings&>(*hammer);
    } catch (const std::bad_cast&) {
        threwBadCast = true;
    }
    CHECK(threwBadCast);

    return msvcabi::finish();
}
