// What the restore needs to know of a persisted runtime type T: the root its
// objects live under and the data class that makes them. By default T gives
// both itself (static constexpr int kPersistRoot, and the DataClassType of
// its VornhelmPersistedClassInstance base); a type whose owner chooses the
// root (the building component registry, the map) names no kPersistRoot and
// is restored with restorePersistedRef. The owning subsystem declares these
// with the type.
#pragma once

template <class T>
struct PersistedKind {
    using DataClass = typename T::DataClassType;
    static constexpr int root() { return T::kPersistRoot; }
};
