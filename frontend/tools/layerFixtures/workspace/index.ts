// Deliberate fault: an entry point that passes on a whole module.
export * from './circleA';
