import type { A } from './circleA';

export interface B {
  a?: A;
}
