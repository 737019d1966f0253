// Renders no element of its own: hands its properties to its single child element. Classes are
// merged with the child's winning, styles merged, event handlers chained (the child's first) and
// references composed.
import { Children, cloneElement, isValidElement, type HTMLAttributes, type ReactElement, type ReactNode, type Ref } from 'react';
import { mergeClassNames } from './mergeClassNames';

export interface SlotProps extends HTMLAttributes<HTMLElement> {
  children?: ReactNode;
  ref?: Ref<HTMLElement>;
}

type AnyProps = Record<string, unknown>;
type Handler = (...args: unknown[]) => unknown;

export function composeRefs<T>(...refs: (Ref<T> | undefined)[]): Ref<T> {
  return (node: T | null) => {
    const cleanups: (() => void)[] = [];
    for (const ref of refs) {
      if (typeof ref === 'function') {
        const cleanup = ref(node);
        if (typeof cleanup === 'function') cleanups.push(cleanup);
      } else if (ref) {
        ref.current = node;
      }
    }
    if (cleanups.length === 0) return undefined;
    return () => {
      for (const cleanup of cleanups) cleanup();
    };
  };
}

export function mergeSlotProps(slotProps: AnyProps, childProps: AnyProps): AnyProps {
  const merged: AnyProps = { ...slotProps, ...childProps };
  for (const name of Object.keys(slotProps)) {
    const slotValue = slotProps[name];
    const childValue = childProps[name];
    if (/^on[A-Z]/.test(name) && typeof slotValue === 'function' && typeof childValue === 'function') {
      merged[name] = (...args: unknown[]) => {
        const result = (childValue as Handler)(...args);
        (slotValue as Handler)(...args);
        return result;
      };
    } else if (name === 'style' && slotValue && childValue) {
      merged[name] = { ...slotValue, ...childValue };
    } else if (name === 'className') {
      merged[name] = mergeClassNames(slotValue as string, childValue as string);
    }
  }
  return merged;
}

export function Slot({ children, ref, ...props }: SlotProps) {
  const child = Children.only(children);
  if (!isValidElement<AnyProps>(child)) throw new Error('asChild needs a single element child');
  const element = child as ReactElement<AnyProps> & { props: { ref?: Ref<HTMLElement> } };
  const merged = mergeSlotProps(props, element.props);
  merged.ref = ref ? composeRefs(ref, element.props.ref) : element.props.ref;
  return cloneElement(element, merged);
}
