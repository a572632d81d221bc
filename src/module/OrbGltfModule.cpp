// The shared library's own unit: everything else comes from the archives of
// the two roads and of the part they share.
