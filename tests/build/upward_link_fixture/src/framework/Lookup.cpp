int Lookup() {
    return 0;
}
