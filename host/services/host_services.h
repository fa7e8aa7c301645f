#pragma once

class QObject;

// Creates the 14 platform services of the desktop host, parented to owner,
// and registers each under its channel name (app/platform/channels.h), in
// the order: audio player, Firebase Authentication, Firebase core, Cloud
// Messaging, local notifications, text-to-speech, Google Sign-In, package
// information, standard folders, printing, share, preferences, Sign in with
// Apple, open an address.
void registerHostServices(QObject *owner);
