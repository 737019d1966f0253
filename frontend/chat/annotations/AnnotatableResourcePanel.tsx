// A contextual panel's surface that the user may annotate while it is active; a stand-in until
// annotations are built: it only marks its surface.
import type { ReactNode } from 'react';

export function AnnotatableResourcePanel({ active, children }: { active: boolean; children: ReactNode }) {
  return (
    <div data-slot="annotatable-resource-panel" data-annotatable={active} className="h-full">
      {children}
    </div>
  );
}
