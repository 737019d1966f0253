// Deliberate fault: two files that import each other (one of them only for a type).
import type { B } from './circleB';

export interface A {
  b?: B;
}
