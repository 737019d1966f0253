// Deliberate fault: product code that imports the test world.
export { world } from '../testing/pageWorld';
