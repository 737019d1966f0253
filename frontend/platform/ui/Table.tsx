import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export interface TableProps extends ComponentPropsWithRef<'table'> {
  /** Classes of the scrolling container around the table. */
  containerClassName?: string;
}

export function Table({ className, containerClassName, ...props }: TableProps) {
  return (
    <div data-slot="table-container" className={mergeClassNames('relative w-full overflow-auto', containerClassName)}>
      <table data-slot="table" className={mergeClassNames('w-full caption-bottom text-sm', className)} {...props} />
    </div>
  );
}

export function TableHeader({ className, ...props }: ComponentPropsWithRef<'thead'>) {
  return <thead data-slot="table-header" className={mergeClassNames('[&_tr]:border-b', className)} {...props} />;
}

export function TableBody({ className, ...props }: ComponentPropsWithRef<'tbody'>) {
  return <tbody data-slot="table-body" className={mergeClassNames('[&_tr:last-child]:border-0', className)} {...props} />;
}

export function TableRow({ className, ...props }: ComponentPropsWithRef<'tr'>) {
  return (
    <tr
      data-slot="table-row"
      className={mergeClassNames('border-b transition-colors duration-(--dur-fast) hover:bg-muted/50', className)}
      {...props}
    />
  );
}

export function TableHead({ className, ...props }: ComponentPropsWithRef<'th'>) {
  return (
    <th
      data-slot="table-head"
      className={mergeClassNames('h-10 px-3 text-left align-middle font-medium whitespace-nowrap text-muted-foreground', className)}
      {...props}
    />
  );
}

export function TableCell({ className, ...props }: ComponentPropsWithRef<'td'>) {
  return <td data-slot="table-cell" className={mergeClassNames('px-3 py-2 align-middle', className)} {...props} />;
}
