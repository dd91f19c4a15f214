#pragma once
// The annotation and watermark layer of a view, painted after its overlay
// in the same context actor. Its texts come with the drawings subsystem;
// until then it paints nothing.

#include <vtkContextItem.h>

class FazDesenho : public vtkContextItem {
public:
    static FazDesenho* New();
    vtkTypeMacro(FazDesenho, vtkContextItem);

    bool Paint(vtkContext2D*) override { return true; }

    FazDesenho(const FazDesenho&) = delete;
    FazDesenho& operator=(const FazDesenho&) = delete;

protected:
    FazDesenho() = default;
    ~FazDesenho() override = default;
};
