// Stand-in for the global search dialog, which later work draws: the frame holds its open flag.
export interface GlobalSearchDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export function GlobalSearchDialog({ open }: GlobalSearchDialogProps) {
  return open ? <span hidden data-testid="global-search-open" /> : null;
}
