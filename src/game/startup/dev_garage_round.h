#pragma once
// The developer garage round (--dev-garage-round): what a player does in the garage between
// battles, then a focus loss. Run once the start-up has completed.

namespace quillmoor::game {

// Promotes the current tank once (adding the cards and coins it costs), installs the first
// Attack equipment into the first equipment slot, adds three copies of the tank's first weapon
// without saving, then raises a focus loss and prints "garage flushed". Returns false, having
// logged why, when a garage service is missing or refuses.
bool RunDevGarageRound();

}  // namespace quillmoor::game
