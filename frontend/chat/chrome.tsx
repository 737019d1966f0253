// Stand-ins for the chat's parts of the page chrome, which later work builds: the run notifier at
// the root of the page and the annotation session around the signed-in pages. Each draws nothing of its own and passes its children through, so the tree has its final
// shape.
import type { ReactNode } from 'react';

export function AgentNotifier(): ReactNode {
  return null;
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
