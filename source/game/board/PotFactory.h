// The pot factory: the kind of pot a pot description asks for (a side pot, a
// dead pot, a host pot) or none for a hole in the board. The board makes its
// pots through it unless a test puts another factory in place.
#pragma once

class IPot;
class PotClass;

// A new pot (its count is the caller's to take over), or null for none.
IPot* createPot(const PotClass& description);
