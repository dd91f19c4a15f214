#pragma once
// The length of a polyline, in the units of its points (world millimetres):
// the arc length along the points of its first line cell, all of them (an
// open path). 0 for null poly data or poly data without a line.

class vtkPolyData;

double comprimentoCaminho(vtkPolyData* linha);
