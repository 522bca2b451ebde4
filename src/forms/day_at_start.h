// Today's line at start: DATAS.VCF read after the main window's first
// paint, the day's line put on its status line, and the one key from there
// to a card for them. Also the reminder's road back into the program.
#pragma once

#include "core/people.h"

#include <vector>

class TFormPrincipal;

namespace day_at_start {

// Connects the main window's "Datas" and the day's key, and looks at the
// day once the message loop turns (after the first paint).
// `chooseOnLook`: the occasion's category is chosen too, as the reminder's
// "Escrever" opens the program.
void Connect(TFormPrincipal* main, bool chooseOnLook = false);

// Reads the people (the Datas window's, once it has them) and shows
// today's line, or takes it away.
void Look();

// The occasions of the last look, today's first.
const std::vector<velumar::core::Occasion>& Occasions();

// The first occasion's category chosen in the tree, its first message on
// show (what Look does when asked to choose).
void ChooseOccasion();
// ... and the card window opened for it, "Para" filled with the name.
void Write();

}  // namespace day_at_start
