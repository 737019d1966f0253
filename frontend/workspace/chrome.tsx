// Stand-ins for the workspace's parts of the page chrome, which later work builds: the signed-in
// frame around the signed-in pages, and the switch between the routed page and the resource
// workspace. Each draws nothing of its own, so the tree has its final shape.
import type { ReactNode } from 'react';
import { Outlet } from 'react-router';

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
