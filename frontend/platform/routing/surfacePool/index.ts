export { PersistentSurface, type PersistentSurfaceProps } from './PersistentSurface';
export { SURFACE_TRANSFER_TIMEOUT_MS, SurfacePoolProvider, type SurfacePoolProviderProps } from './SurfacePoolProvider';
export { SurfacePoolContext, useSurfaceTransfer, type SurfaceOwner, type SurfacePool } from './surfacePoolContext';
