// The program each layer is linked into by itself, with only the layers it depends on: it links
// only when the layer calls nothing outside them.
int main() {
  return 0;
}
