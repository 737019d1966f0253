// Interim parts of the page chrome that other areas build: run notifications and the workspace
// providers around the signed-in pages. Each draws nothing of its own and passes its children
// through, so that the tree has its final shape.
import type { ReactNode } from 'react';
import { Outlet } from 'react-router';

export function AgentNotifier(): ReactNode {
  return null;
}

export interface WorkspaceLayoutProviderProps {
  workspaceScope: string;
  children: ReactNode;
}

export function WorkspaceLayoutProvider({ workspaceScope, children }: WorkspaceLayoutProviderProps) {
  return (
    <div data-slot="workspace-layout" data-workspace-scope={workspaceScope} className="contents">
      {children}
    </div>
  );
}

export function ChatRunStatusProvider({ children }: { children: ReactNode }) {
  return <>{children}</>;
}

export interface AnnotationSessionProviderProps {
  scope: string;
  storageOwner: string | undefined;
  activeSurface: string | null;
  children: ReactNode;
}

export function AnnotationSessionProvider({ scope, storageOwner, activeSurface, children }: AnnotationSessionProviderProps) {
  return (
    <div
      data-slot="annotation-session"
      data-annotation-scope={scope}
      data-annotation-owner={storageOwner ?? ''}
      data-active-surface={activeSurface ?? ''}
      className="contents"
    >
      {children}
    </div>
  );
}

export interface SignedInLayoutProps {
  inProject: boolean;
  children: ReactNode;
}

export function SignedInLayout({ inProject, children }: SignedInLayoutProps) {
  return (
    <div data-slot="signed-in-layout" data-in-project={inProject} className="flex h-screen min-h-0 flex-col">
      {children}
    </div>
  );
}

/** Shows the routed page; the resource workspace takes its place once it exists. */
export function ResourceSwitch() {
  return <Outlet />;
}
