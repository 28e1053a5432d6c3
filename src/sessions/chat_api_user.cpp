/*
 * Reads a bot-API user update's JSON payload into a UserUpdate. The id is required, while the
 * name, flags and product are read only when their fields are present, so a field left out stays
 * empty and the member keeps its old value. Shapes it refuses throw MalformedMessage. Flag names
 * are turned into bits by FlagBit and joined. The product is taken from a ProgramId, which may
 * appear as a key/value pair or as a plain field.
 */
#include "sessions/chat_api_user.h"

#include <algorithm>

namespace morva::api {

namespace {

constexpr std::string_view ProgramId = "ProgramId";

UserFlags flagsOf(const Json& list) {
    if (!list.is_array()) throw MalformedMessage("\"flag\" is not a list");
    UserFlags flags;
    // An unknown name adds 0, so it changes nothing; ["Moderator","Speaker"] yields the operator
    // and speaker bits together.
    for (const Json& name : list) flags.bits |= FlagBit(StringOf(name, "flag"));
    return flags;
}

ProductCode productOf(const Json& value) {
    const std::string& code = StringOf(value, ProgramId);
    // With MaxProductBytes at 8, "W3XP" passes and a 9-byte code throws.
    if (code.size() > MaxProductBytes) throw MalformedMessage("\"ProgramId\" is too long");
    return ProductCode(code);
}

// One {"key": K, "value": V} pair: the product when K is ProgramId.
std::optional<ProductCode> productOfPair(const Json& pair) {
    if (!pair.is_object()) throw MalformedMessage("an attribute is not an object");
    // The value is looked at only when the key is ProgramId.
    if (StringOf(RequiredField(pair, {"key"}), "key") != ProgramId) return std::nullopt;
    return productOf(RequiredField(pair, {"value"}));
}

std::optional<ProductCode> productOfAttributes(const Json& attributes) {
    std::optional<ProductCode> product;
    if (attributes.is_array()) {
        // When several pairs hold ProgramId, the last one wins; with none, nothing is returned.
        for (const Json& pair : attributes)
            if (auto found = productOfPair(pair)) product = std::move(found);
        return product;
    }
    if (!attributes.is_object()) throw MalformedMessage("\"attribute\" is neither a list nor an object");
    // An object holding both "key" and "value" is taken as a single pair; otherwise its own
    // ProgramId field, if any, gives the code.
    if (attributes.contains("key") && attributes.contains("value")) return productOfPair(attributes);
    if (const Json* code = FieldOf(attributes, {ProgramId})) product = productOf(*code);
    return product;
}

}  // namespace

std::uint32_t FlagBit(std::string_view name) {
    if (name == "Admin") return Bits(UserFlag::Blizzard);
    if (name == "Moderator") return Bits(UserFlag::Operator);
    if (name == "Speaker") return Bits(UserFlag::Speaker);
    if (name == "MuteGlobal") return Bits(UserFlag::Squelched);
    // The match is case-sensitive, so "admin" gives 0.
    return 0;
}

UserUpdate ReadUserUpdate(const Json& payload) {
    UserUpdate update;
    update.id = IdOf(RequiredField(payload, {"user_id"}), "user_id");
    if (const Json* name = FieldOf(payload, {"toon_name"})) {
        update.name = StringOf(*name, "toon_name");
        if (update.name->empty() || update.name->size() > MaxNameBytes)
            throw MalformedMessage("\"toon_name\" is empty or too long");
        // A blank would split the name in a typed command ("!ban Ann Bob" bans Ann); the chat servers'
        // names hold neither blanks nor control characters.
        if (std::ranges::any_of(*update.name, [](unsigned char c) { return c <= ' ' || c == 0x7F; }))
            throw MalformedMessage("\"toon_name\" holds a blank or a control character");
    }
    if (const Json* flags = FieldOf(payload, {"flag", "flags"})) update.flags = flagsOf(*flags);
    if (const Json* attributes = FieldOf(payload, {"attribute", "attributes"}))
        update.product = productOfAttributes(*attributes);
    return update;
}

}  // namespace morva::api
