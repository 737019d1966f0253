// Deliberate fault: a page loaded on demand from another subsystem's inner files.
export const loadGate = () => import('../identity/gates/SessionGate');
