#ifndef HXM_XWD_H
#define HXM_XWD_H

int writeMapDump(void);

#endif
