// The program of a layer's link check: it is linked with every object of one runtime layer
// and the libraries of the layers below it, so a call to a layer above fails to link.
int main()
{
    return 0;
}
