#pragma once
// Hands the asset overview the record windows and registers of the stock, insurance and
// real-estate families.
namespace gildfern {

void installassetwindows();

} // namespace gildfern
