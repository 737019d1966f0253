// The view of a page whose area has not built it yet. It shows nothing a user can read: the page's
// name is only in its data attribute, where tests and the route table's walk find it.
import { useIsInsideMainLandmark } from './MainLandmark';

export interface RoutePlaceholderProps {
  name: string;
}

export function RoutePlaceholder({ name }: RoutePlaceholderProps) {
  // The page's main landmark, unless a layout's main already holds it.
  const Landmark = useIsInsideMainLandmark() ? 'div' : 'main';
  return <Landmark data-slot="route-placeholder" data-page={name} className="flex min-h-0 flex-1 p-6 text-foreground" />;
}

export interface SurfacePlaceholderProps {
  name: string;
  /** What the surface was given, such as an id; kept for tests in a data attribute. */
  detail?: string | undefined;
}

/** The same for a surface of a workspace panel that its area has not built yet. */
export function SurfacePlaceholder({ name, detail }: SurfacePlaceholderProps) {
  return <div data-slot="surface-placeholder" data-surface-placeholder={name} data-detail={detail} className="flex h-full min-h-0 flex-col p-6" />;
}
