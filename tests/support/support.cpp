// Shared test fixtures live beside this file; it keeps the library non-empty.
namespace zuvo::test {}
