#pragma once
// Hands the asset overview the record window and register of the card and check family.
namespace gildfern {

void installcardwindows();

} // namespace gildfern
