int Leaky() {
    return 0;
}
