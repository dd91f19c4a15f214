/*
 * Gives the interface's virtual destructor its one definition outside the header.
 */
#include "portas/IEventListener.h"

IEventListener::~IEventListener() = default;
