#include "mainwindow/IEventListener.h"

IEventListener::~IEventListener() = default;
