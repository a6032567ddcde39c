int placeholder3;
