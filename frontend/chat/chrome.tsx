// A stand-in for the chat's part of the page chrome that later work builds: the annotation session
// around the signed-in pages. It draws nothing of its own and passes its children through, so the
// tree has its final shape.
import type { ReactNode } from 'react';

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
