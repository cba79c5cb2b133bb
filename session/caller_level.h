#pragma once
// The caller's record and security level for this session, and its return at exit.

// Reads the caller's user record and works out EffectiveLevel and CallerName.
void load_caller();
// Puts the conference back into the range PCBoard's record holds and writes the record.
void save_caller();
