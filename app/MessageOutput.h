#pragma once

// Makes Qt's warnings reach the standard error stream where the system
// would send them elsewhere. Called once, before the application starts.
void KeepMessagesOnStandardError();
