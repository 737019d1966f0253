// A row of toggle buttons on the animated tab list.
import { createContext, useContext, type ComponentPropsWithoutRef, type Ref } from 'react';
import { AnimatedTabList, type TabListDensity } from './AnimatedTabList';
import { Button, type ButtonProps } from './Button';
import { mergeClassNames } from './mergeClassNames';

const ToggleGroupDensity = /* @__PURE__ */ createContext<TabListDensity>('default');

export interface ToggleGroupProps extends ComponentPropsWithoutRef<'fieldset'> {
  density?: TabListDensity;
  ref?: Ref<HTMLElement>;
}

export function ToggleGroup({ density = 'default', className, ...props }: ToggleGroupProps) {
  return (
    <ToggleGroupDensity.Provider value={density}>
      <AnimatedTabList
        as="fieldset"
        data-slot="toggle-group"
        density={density}
        className={mergeClassNames('m-0 min-w-0 gap-0 border-0', className)}
        {...props}
      />
    </ToggleGroupDensity.Provider>
  );
}

export interface ToggleGroupItemProps extends Omit<ButtonProps, 'variant' | 'size' | 'asChild'> {
  isSelected?: boolean;
  isIconOnly?: boolean;
}

const ITEM_SIZES: Record<TabListDensity, { icon: string; text: string }> = {
  default: { icon: 'size-7', text: 'h-7 px-3 text-sm' },
  compact: { icon: 'size-6', text: 'h-6 px-3 text-sm' },
};

export function ToggleGroupItem({ isSelected = false, isIconOnly = false, type = 'button', className, ...props }: ToggleGroupItemProps) {
  const density = useContext(ToggleGroupDensity);
  const sizes = ITEM_SIZES[density];
  return (
    <Button
      data-slot="toggle-group-item"
      variant="ghost"
      size={isIconOnly ? 'icon' : 'sm'}
      type={type}
      aria-pressed={isSelected}
      className={mergeClassNames(
        isIconOnly ? sizes.icon : sizes.text,
        isSelected ? 'bg-card text-foreground shadow-elev-1 hover:bg-card' : 'text-muted-foreground',
        className,
      )}
      {...props}
    />
  );
}
