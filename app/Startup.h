#pragma once
// The start-up script: runs once at launch, on the event thread, before any scene exists.
namespace app {
void startup();
}
