// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here.
export {
  ResourceSwitch,
  SignedInLayout,
  WorkspaceLayoutProvider,
  type SignedInLayoutProps,
  type WorkspaceLayoutProviderProps,
} from './chrome';
export { WORKSPACE_ROUTES } from './routes';
