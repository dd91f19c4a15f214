// Makes the precompiled header that every test program reuses; it runs
// nothing.
int main() {
    return 0;
}
