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
