// Which item-mod codes may leave the plug-in. A code travels to the console as
// "cl_itemmod_code " followed by its bytes, and is stored as one line of the
// binding file; either path must carry the code and nothing else.
#pragma once

#include <string_view>

namespace gorvane {

// Why sending this code could make the console run more than the one item-mod
// command (a ';' starts a new statement, a '"' or a control byte changes how the
// line splits), or null when it is safe to send unchanged.
const char* unsendableCodeReason(std::string_view code);

// Where a code is bound, the start of the line that says it will never be sent,
// followed by unsendableCodeReason's words: the same rule as the send, so the two
// can never disagree.
inline constexpr const char* kNeverAppliedLead = "Binding stored, but it will not be applied: ";

// True for a code that is empty or only white space: the loader finds no code on
// its line, so stored it would vanish at the next load.
bool isBlankCode(std::string_view code);

// Why this code cannot be stored as one line of the binding file (empty or only
// white space, it would not load back; a CR, LF or NUL would forge or cut lines),
// or null when it can.
const char* unstorableCodeReason(std::string_view code);

} // namespace gorvane
