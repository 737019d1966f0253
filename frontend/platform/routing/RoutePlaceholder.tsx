// The view of a page whose area has not built it yet: its name, so the route can be seen to work.
export interface RoutePlaceholderProps {
  name: string;
}

export function RoutePlaceholder({ name }: RoutePlaceholderProps) {
  return (
    <main data-slot="route-placeholder" data-page={name} className="flex min-h-0 flex-1 items-center justify-center p-6 text-foreground">
      <h1 className="text-lg font-semibold">{name}</h1>
    </main>
  );
}

export interface SurfacePlaceholderProps {
  name: string;
  /** What the surface shows, such as the id it was given. */
  detail?: string | undefined;
}

/** The same for a surface of a workspace panel that its area has not built yet. */
export function SurfacePlaceholder({ name, detail }: SurfacePlaceholderProps) {
  return (
    <div data-slot="surface-placeholder" data-surface-placeholder={name} className="flex h-full min-h-0 flex-col gap-1 p-6 text-foreground">
      <h2 className="text-base font-medium">{name}</h2>
      {detail !== undefined && <p className="break-all text-sm text-muted-foreground">{detail}</p>}
    </div>
  );
}
