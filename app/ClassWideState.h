#pragma once

// Every class-wide (static) field of the game back to its value at program start,
// and the class-wide tables filled from a data folder back to the shipped data.
// Class-wide fields outlive scene changes on purpose (the kills of a race, the
// selected car); a new session, and every test fixture, starts from none of them.
// Each class resets its own fields next to where they are declared; this calls them all.
void ResetClassWideState();
