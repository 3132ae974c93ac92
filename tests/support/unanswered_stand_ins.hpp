#pragma once
// The phone's plug-ins for the tests of the game's own parts (see unanswered_stand_ins.cpp).

namespace Engine::Testing {

/// Stores the identifiers that the stand-ins of analytics, attribution and the advertising id would otherwise draw
/// from the seeded random source on their first request, as a phone keeps them from an earlier start. A test whose
/// run depends on the random source's sequence calls it after the store is emptied, so that the outside services
/// take none of its draws.
void StoreStandInIdentifiers();

}  // namespace Engine::Testing
