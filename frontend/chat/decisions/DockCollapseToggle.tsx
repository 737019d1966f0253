// The button in a dock's header that folds its body away and brings it back.
import { ChevronDown, ChevronUp } from 'lucide-react';
import { Button } from '../../platform/ui';

export interface DockCollapseToggleProps {
  collapsed: boolean;
  /** The id of the body it folds. */
  bodyId: string;
  collapseLabel: string;
  expandLabel: string;
  onToggle: () => void;
}

export function DockCollapseToggle({ collapsed, bodyId, collapseLabel, expandLabel, onToggle }: DockCollapseToggleProps) {
  const label = collapsed ? expandLabel : collapseLabel;
  return (
    <Button type="button" size="icon" variant="ghost" className="size-7" aria-expanded={!collapsed} aria-controls={bodyId} aria-label={label} title={label} onClick={onToggle}>
      {collapsed ? <ChevronUp aria-hidden="true" /> : <ChevronDown aria-hidden="true" />}
    </Button>
  );
}
