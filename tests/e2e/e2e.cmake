# tests of this area go here
