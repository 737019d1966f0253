// Allowed: a test uses the test world.
export { world } from '../testing/pageWorld';
