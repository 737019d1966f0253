// A contextual panel's surface that the user may annotate while it shows: a viewport whose root is
// the visible tab panel inside it, naming the surface by its chat and resource key.
import type { ReactNode } from 'react';
import type { AnnotationSurface } from './annotationRecords';
import { AnnotationViewport } from './AnnotationViewport';
import { describeResourceElement, resourceTitle } from './resourceAnnotations';

export interface AnnotatableResourcePanelProps {
  chatId: string | null | undefined;
  projectId?: string | null | undefined;
  /** The panel's active surface reference. */
  resourceKey: string | null | undefined;
  active: boolean;
  children: ReactNode;
}

const DEFAULT_TITLE = 'Resource';
const RESOURCE_VERSION = 'visible:1';

/** The surface of a panel resource, which is also what it declares it shows. */
export function resourcePanelSurface(chatId: string | null | undefined, projectId: string | null | undefined, resourceKey: string | null | undefined): AnnotationSurface {
  return {
    kind: 'resource',
    chatId: chatId ?? '',
    resourceKey: resourceKey ?? '',
    ...(projectId ? { projectId } : {}),
    title: resourceKey || DEFAULT_TITLE,
    version: RESOURCE_VERSION,
  };
}

export function AnnotatableResourcePanel({ chatId, projectId, resourceKey, active, children }: AnnotatableResourcePanelProps) {
  const surface = resourcePanelSurface(chatId, projectId, resourceKey);
  return (
    <AnnotationViewport
      surface={surface}
      snapshot={surface}
      describe={describeResourceElement}
      resolveTitle={resourceTitle}
      captureActivePanel
      active={active && Boolean(chatId) && Boolean(resourceKey)}
    >
      {children}
    </AnnotationViewport>
  );
}
